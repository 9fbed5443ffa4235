#pragma once
// Checks a container's bindings against its installer's table, row by row.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/di/Container.h"

namespace engine::testing {

enum class Made { Lazy, Eager, Initialised, EagerInitialised, Instance, Transient };

struct BindingRow {
  const char* type;
  Made kind;
};

// Each binding's type, eagerness, initialisation, instance and transience against its row, and the
// initialised ones initialised in binding order. Gives the eager ones, in binding order.
inline std::vector<std::string> ExpectBindingRows(const Container& container, std::span<const BindingRow> rows) {
  const auto bindings = container.Bindings();
  EXPECT_EQ(bindings.size(), rows.size());
  std::vector<std::string> eager, initialised;
  for (std::size_t i = 0; i < bindings.size() && i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].type);
    const Made kind = rows[i].kind;
    EXPECT_EQ(bindings[i].type, rows[i].type) << "row " << i;
    EXPECT_EQ(bindings[i].eager, kind == Made::Eager || kind == Made::EagerInitialised);
    EXPECT_EQ(bindings[i].initialisable, kind == Made::Initialised || kind == Made::EagerInitialised);
    EXPECT_EQ(bindings[i].instance, kind == Made::Instance);
    EXPECT_EQ(bindings[i].transient, kind == Made::Transient);
    if (kind == Made::Eager || kind == Made::EagerInitialised) eager.push_back(rows[i].type);
    if (kind == Made::Initialised || kind == Made::EagerInitialised) initialised.push_back(rows[i].type);
  }
  EXPECT_EQ(container.Initialised(), initialised);
  return eager;
}

}  // namespace engine::testing
