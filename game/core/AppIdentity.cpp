/*
 * Fills an AppIdentity from the build's macros, listed in field declaration order.
 */
#include "core/AppIdentity.h"

#include <string>

namespace BW::Core {

AppIdentity AppIdentity::FromBuild() {
  return AppIdentity{BW_APP_VERSION, std::to_string(BW_APP_BUILD_NUMBER), BW_APP_BUNDLE_ID, BW_APP_PRODUCT_NAME};
}

}  // namespace BW::Core
