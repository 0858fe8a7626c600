#include "support/EditorFixtures.h"

#include <gtest/gtest.h>

TEST (EditorOpens, WithItsProcessor)
{
    orvix::test::EditorUnderTest t;
    EXPECT_NE (t.editor, nullptr);
}
