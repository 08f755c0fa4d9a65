// Process-wide statics: each goes back to its initial value on resetProcessState, and the
// named table reads and writes them for the tools.

#include "platform/core/static_fields.h"
#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

ProcessStatic<int> gCurrentLevel(0);
ProcessStatic<int> gPanel(2);
ProcessStatic<std::string> gMode("buttons");
ProcessStatic<Ref<Object>> gObject;

using ProcessState = CoreTest;

TEST_F(ProcessState, ResetPutsEveryStaticBack) {
    Object& o = engine.createObject("O");
    gCurrentLevel = 17;
    gPanel = 0;
    gMode = "wheel";
    gObject = o.ref();
    gCurrentLevel.get() += 1;
    EXPECT_EQ(gCurrentLevel.get(), 18);
    resetProcessState();
    EXPECT_EQ(gCurrentLevel.get(), 0);
    EXPECT_EQ(gPanel.get(), 2) << "back to its own initial value, not to zero";
    EXPECT_EQ(gMode.get(), "buttons");
    EXPECT_FALSE(gObject.get());
}

TEST_F(ProcessState, StaticThatWentAwayIsNoLongerReset) {
    {
        ProcessStatic<std::string> scoped("initial");
        scoped = "changed";
        resetProcessState();
        EXPECT_EQ(scoped.get(), "initial");
    }
    gCurrentLevel = 3;
    resetProcessState();  // must not touch the destroyed one
    EXPECT_EQ(gCurrentLevel.get(), 0);
}

TEST_F(ProcessState, NamedTableReadsAndWritesWithTypeChecks) {
    StaticFields table;
    table.add("General.CurrentLevel", gCurrentLevel);
    table.add("Controls.mode", gMode);
    const StaticField* level = table.find("General.CurrentLevel");
    ASSERT_NE(level, nullptr);
    std::string error;
    EXPECT_TRUE(level->set(12, error));
    EXPECT_EQ(gCurrentLevel.get(), 12);
    EXPECT_EQ(level->get().toString(), "12");
    EXPECT_FALSE(level->set("twelve", error));
    EXPECT_NE(error.find("int"), std::string::npos) << error;
    EXPECT_EQ(gCurrentLevel.get(), 12);
    EXPECT_EQ(table.find("General.Nope"), nullptr);
    EXPECT_EQ(table.all().size(), 2u);
    resetProcessState();
    EXPECT_EQ(level->get().toString(), "0");
}

}  // namespace
}  // namespace rc::coretest
