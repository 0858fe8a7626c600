// Every input of the fuzzing corpus, findings included, through the fuzzer's checks.
#include "fuzz/StateChecks.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

TEST (FuzzCorpus, EveryInputPassesTheStateChecks)
{
    // Only the direct files of the corpus directory are read, not its subdirectories.
    const auto files = juce::File (ORVIX_FUZZ_CORPUS).findChildFiles (juce::File::findFiles, false);
    // A floor of four files keeps an empty or misplaced corpus from passing with no checks run.
    ASSERT_GE (files.size(), 4);

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // Each input is checked under sectionIndex -1 and each of 0 to 4; an empty result means no
        // problems.
        for (int sectionIndex = -1; sectionIndex < 5; ++sectionIndex)
            EXPECT_EQ (orvix::test::problemsWithState (bytes.getData(), bytes.getSize(), sectionIndex), "")
                << file.getFileName() << ", form " << sectionIndex;
    }
}
