// The media tests' program. Like the game, it answers the platform's own
// command lines first: the platform starts the running program again to
// render a jingle in a process of its own, and the jingle tests go through
// that very path.
#include <gtest/gtest.h>

#include "platform/platform.h"

int main(int argc, char** argv)
{
    const int work = RunPlatformWork(argc, argv);
    if (work >= 0) return work;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
