// The names of a job's files as Start leaves them: the report's name as typed
// for the messages, and both files as full paths of the folder that was
// current at Start, so that a later move of the current directory (the save
// dialog's) takes neither file with it.
#include <gtest/gtest.h>

#include <string>

#include "engine/job_files.h"
#include "tests/engine/job_test_support.h"

namespace {
using JobFilesTest = ScratchFolderTest;

std::string currentFolder() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}
}  // namespace

TEST_F(JobFilesTest, bothFilesStayInTheFolderOfStart) {
    const std::string startFolder = currentFolder();
    const std::string inStartFolder = startFolder + "\\";
    const std::string names[] = {"Out.txt", "Report Name.txt"};
    for (const std::string& typed : names) {
        SCOPED_TRACE(typed);
        prepareJobFiles(typed.c_str());
        ASSERT_TRUE(SetCurrentDirectoryA(".."));
        EXPECT_STREQ(outputPath, typed.c_str());
        EXPECT_EQ(reportFilePath, inStartFolder + typed);
        EXPECT_EQ(bitmapFilePath, inStartFolder + "~data.tmp");
        ASSERT_TRUE(SetCurrentDirectoryA(startFolder.c_str()));
    }
}
