// The engine-handle registry and the kernel.
#include <cstring>

#include "app/registry.h"
#include "engine_fixture.h"

namespace {

TEST(Registry, HandlesAreDrawnAndReleased) {
  CEngine engine(0, nullptr);
  // A null engine gets -1 and draws no handle, so the next call still gets 0.
  EXPECT_EQ(SetZREngine(nullptr, 2), -1);
  short h = SetZREngine(&engine, 2);
  ASSERT_EQ(h, 0);
  EXPECT_EQ(ZREngine(0), &engine);
  // The mode passed in is stored in the handle's table entry.
  EXPECT_EQ(EngineTable[0].mode, 2);
  FreeEngineHandler(0);
  EXPECT_EQ(ZREngine(0), nullptr);
  EXPECT_EQ(GetNewEngineHandler(), 0);  // free again
  // Handle 0 was drawn again above and is freed before the table is released.
  FreeEngineHandler(0);
  zr_data_free();
  EXPECT_EQ(EngineTable, nullptr);
}

// Handles beyond the two table entries are returned but not recorded.
TEST(Registry, ThirdEngineIsNotRecorded) {
  CEngine a(0, nullptr), b(0, nullptr), c(0, nullptr);
  ASSERT_EQ(SetZREngine(&a, 2), 0);
  ASSERT_EQ(SetZREngine(&b, 2), 1);
  ASSERT_EQ(SetZREngine(&c, 2), 2);
  EXPECT_EQ(ZREngine(1), &b);
  EXPECT_EQ(ZREngine(2), nullptr);
  // Handle 2 has no table entry, so this clears nothing; FreeHandler below clears bit 1.
  FreeEngineHandler(2);
  EXPECT_EQ(HandlerMap[2] & 1, 1);  // left set
  FreeHandler(1, 2);
  FreeEngineHandler(1);
  FreeEngineHandler(0);
  zr_data_free();
}

TEST(Registry, HandlerMapFull) {
  unsigned char saved[256];
  std::memcpy(saved, HandlerMap, sizeof saved);
  // Bit 1 is now taken in all 256 entries while bit 2 stays clear.
  std::memset(HandlerMap, 1, sizeof HandlerMap);
  EXPECT_EQ(GetNewHandler(1), -1);
  EXPECT_EQ(GetNewHandler(2), 0);  // other bits are free
  FreeHandler(2, 0);
  FreeHandler(1, 300);  // out of range: nothing
  FreeHandler(1, 5);
  // Entry 5 alone has bit 1 clear.
  EXPECT_EQ(GetNewHandler(1), 5);
  std::memcpy(HandlerMap, saved, sizeof saved);
}

TEST(Registry, KernelFollowsTheEngine) {
  CEngine engine(0, nullptr);
  EXPECT_EQ(zr_comm_init_kernel(nullptr), 0);
  ASSERT_EQ(zr_comm_init_kernel(&engine), 1);
  EXPECT_EQ(Kernel.engine, &engine);
  // Settings point into the engine's own block.
  EXPECT_EQ(Kernel.settings, &engine.block);
  zr_comm_free_kernel();
  EXPECT_EQ(Kernel.engine, &engine);  // kept
}

TEST(Registry, OpenRegistersAndCloseReleases) {
  {
    // Leaving this scope frees handle 0 and its map bit.
    testing_app::OpenedEngine e;
    ASSERT_EQ(e.handle(), 0);
    EXPECT_EQ(ZREngine(0), &*e);
  }
  EXPECT_EQ(ZREngine(0), nullptr);
  EXPECT_EQ(HandlerMap[0] & 1, 0);
  zr_data_free();
}

}  // namespace
