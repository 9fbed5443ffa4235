/*
 * Follows one pool, with 2 nodes built up front and room for 3 idle, through taking, returning,
 * two kinds of misuse and overflow.
 */
#include "engine/ui/NodePool.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

TEST(NodePool, TakeActivatesReturnParksAndMisuseIsLogged) {
  FrameLoop loop;
  Scene scene;
  scene.Attach(loop);
  Node& root = scene.CreateNode("Pool");
  Node& list = scene.CreateNode("List");
  int built = 0;
  NodePool pool(root, [&](Node& parent) -> Node& {
    ++built;
    return scene.CreateNode("Row", &parent);
  }, 2, 3);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(pool.CountInactive(), 2u);

  std::vector<Node*> taken;
  for (int i = 0; i < 5; ++i) taken.push_back(&pool.Take(&list));
  // Two of the five come from the initial stock, so the factory ran three more times.
  EXPECT_EQ(built, 5);
  EXPECT_EQ(list.ChildCount(), 5u);
  EXPECT_TRUE(taken[0]->ActiveSelf());

  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  pool.Return(*taken[0]);
  EXPECT_FALSE(taken[0]->ActiveSelf());
  EXPECT_EQ(taken[0]->Parent(), &root);
  pool.Return(*taken[0]);
  EXPECT_TRUE(sink->Contains("returned twice", LogLevel::Error));
  pool.Return(list);
  EXPECT_TRUE(sink->Contains("did not come from this pool", LogLevel::Error));

  // Beyond the maximum, returned nodes are destroyed.
  pool.ReturnAll();
  // Steps the loop so the destroy requests are carried out before the root's children are counted.
  loop.Step(0.016);
  EXPECT_EQ(pool.CountInactive(), 3u);
  EXPECT_EQ(pool.CountActive(), 0u);
  EXPECT_EQ(root.ChildCount(), 3u);
  // taken[0] was parked first, then ReturnAll parked taken[1] and taken[2], which filled the pool;
  // the last two were destroyed.
  EXPECT_EQ(&pool.Take(), taken[2]) << "the last parked node is handed out first";
}

}  // namespace
}  // namespace engine
