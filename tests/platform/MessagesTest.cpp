/*
 * While a TMessageRecorder lives, each ShowMessage call is captured with its text, icon and
 * buttons. Each call is answered from a queue of answers, or by the first button once the queue is
 * empty.
 */
#include <gtest/gtest.h>

#include "platform/Messages.h"

TEST(Messages, RecorderKeepsEveryMessageAndAnswersInTurn)
{
    TMessageRecorder recorder;
    recorder.QueueAnswer(TMsgResult::No);
    EXPECT_EQ(ShowMessage("保存吗？", "TavmeterV1.2", TMsgIcon::Question, TMsgButtons::YesNoCancel), TMsgResult::No);
    // Queue exhausted: the first button answers.
    EXPECT_EQ(ShowMessage("b", "c", TMsgIcon::Error, TMsgButtons::YesNo), TMsgResult::Yes);
    ASSERT_EQ(recorder.Messages().size(), 2u);
    EXPECT_EQ(recorder.Messages()[0].text, "保存吗？");
    EXPECT_EQ(recorder.Messages()[0].icon, TMsgIcon::Question);
    EXPECT_EQ(recorder.Messages()[1].buttons, TMsgButtons::YesNo);
}

TEST(Messages, NestedRecordersRestoreTheOuterOne)
{
    TMessageRecorder outer;
    {
        // The inner recorder takes messages only while it is in scope; once it ends, the outer one
        // receives them again.
        TMessageRecorder inner;
        ShowMessage("inner", "", TMsgIcon::None);
        EXPECT_EQ(inner.Messages().size(), 1u);
    }
    ShowMessage("outer", "", TMsgIcon::None);
    ASSERT_EQ(outer.Messages().size(), 1u);
    EXPECT_EQ(outer.Messages()[0].text, "outer");
}
