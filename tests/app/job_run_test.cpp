// Real jobs started through the callback, each in a fresh folder of its own:
// the worker of the program computes, and the test plays the 50 ms timer. A
// finished job writes its files where Start found them even when the current
// directory moves meanwhile, a stopped job is concluded only after its
// worker has ended, so that the next job starts cleanly behind it, and a job
// whose thread the system refuses waits for the user's Stop.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/control_table.h"
#include "app/controls.h"
#include "app/main_dialog.h"
#include "engine/seams.h"
#include "engine/shared_state.h"
#include "tests/app/app_test_support.h"
#include "tests/support/message_boxes.h"
#include "tests/support/refused_thread.h"
#include "tests/support/seam_guard.h"
#include "tests/support/worker_end.h"

namespace {
class RealJob : public testing::Test {
protected:
    void SetUp() override {
        resetJobState();
        GetCurrentDirectoryA(MAX_PATH, startDirectory);
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "twinprimes-app-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "\\elsewhere").c_str(), nullptr);
        SetCurrentDirectoryA(folder.c_str());
        dialog = buildTestDialog();
        ASSERT_NE(dialog, nullptr);
    }

    void TearDown() override {
        haltFlag.store(1);
        workerEndedWithin(60000);
        KillTimer(dialog, 0);
        DestroyWindow(dialog);
        SetCurrentDirectoryA(startDirectory);
        // The files a job wrongly put in "elsewhere" go too: left there, they
        // would fail the next program whose folder has the same number.
        for (const char* name :
             {"Out.txt", "~data.tmp", "elsewhere\\Out.txt", "elsewhere\\~data.tmp"})
            DeleteFileA(inFolder(name).c_str());
        RemoveDirectoryA((folder + "\\elsewhere").c_str());
        RemoveDirectoryA(folder.c_str());
        resetJobState();
    }

    INT_PTR click(int id) {
        return mainDialogCallback(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }

    void startJob(const char* limitText) {
        SetWindowTextA(GetDlgItem(dialog, IDC_TXT_LIMIT), limitText);
        SetWindowTextA(GetDlgItem(dialog, IDC_TXT_OUTFILE), "Out.txt");
        ASSERT_EQ(click(IDC_BTN_START), 1);
    }

    // Ticks as the timer would until the job is concluded.
    bool concludeJob() {
        for (int waited = 0; waited < 120000; waited += 10) {
            mainDialogCallback(dialog, WM_TIMER, 0, 0);
            if (jobState.load() == Idle) return true;
            Sleep(10);
        }
        return false;
    }

    std::string titleStatus() { return textOf(dialog).substr(std::strlen(appTitle)); }

    // A job to 1000 started, its result box answered, its report counted.
    void expectFinishedJobTo1000();
    std::string inFolder(const char* name) { return folder + "\\" + name; }

    HWND dialog = nullptr;
    char startDirectory[MAX_PATH] = {};
    std::string folder;
};

std::string contentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::size_t lineCount(const std::string& path) {
    std::string content = contentOf(path);
    return static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'));
}

bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
}  // namespace

void RealJob::expectFinishedJobTo1000() {
    ASSERT_NO_FATAL_FAILURE(startJob("1000"));
    AnsweredBox box;
    HANDLE watcher = watchForBox("Výsledek:", 120000, &box);
    ASSERT_TRUE(concludeJob());
    joinBoxWatcher(watcher);
    EXPECT_EQ(box.text.rfind("Celkové množství dvojic je:     35\r\n", 0), 0u) << box.text;
    EXPECT_EQ(titleStatus(), " - Dokončeno");
    EXPECT_EQ(lineCount(inFolder("Out.txt")), 35u);
}

TEST_F(RealJob, finishedJobWritesItsFilesWhereStartFoundThem) {
    startJob("1000000");
    // The save dialog may move the current directory while a job runs.
    SetCurrentDirectoryA("elsewhere");
    AnsweredBox box;
    HANDLE watcher = watchForBox("Výsledek:", 120000, &box);
    ASSERT_TRUE(concludeJob());
    joinBoxWatcher(watcher);

    EXPECT_TRUE(box.found);
    EXPECT_EQ(box.text.rfind("Celkové množství dvojic je:    8 169\r\n", 0), 0u) << box.text;
    EXPECT_EQ(titleStatus(), " - Dokončeno");
    EXPECT_EQ(lineCount(inFolder("Out.txt")), 8169u);
    EXPECT_EQ(contentOf(inFolder("Out.txt")).rfind("3 5\r\n5 7\r\n", 0), 0u);
    EXPECT_EQ(contentOf(inFolder("~data.tmp")).size(), (1000000u + 29) / 30 + 1);
    EXPECT_FALSE(exists(inFolder("elsewhere\\Out.txt")));
    EXPECT_FALSE(exists(inFolder("elsewhere\\~data.tmp")));
}

TEST_F(RealJob, stoppedJobEndsBeforeTheNextOneStarts) {
    startJob("1000000000");
    click(IDC_BTN_STOP);
    ASSERT_TRUE(concludeJob());
    EXPECT_EQ(workerActive.load(), 0);
    EXPECT_EQ(titleStatus(), " - Přerušeno (1)");

    // The ending worker's last stores can no longer stop the new job.
    expectFinishedJobTo1000();
}

TEST_F(RealJob, jobWhoseThreadIsRefusedWaitsForStopAndTheNextOneRuns) {
    {
        SeamGuard<decltype(createThreadSeam)> refused{createThreadSeam, refuseTheThread};
        startJob("1000");
        for (int i = 0; i < 5; ++i) EXPECT_EQ(mainDialogCallback(dialog, WM_TIMER, 0, 0), 1);
        // Nothing is told: no box, the job shown as sieving, both bars at 0.
        EXPECT_EQ(findOwnBox(nullptr), nullptr);
        EXPECT_EQ(jobState.load(), Sieving);
        EXPECT_EQ(titleStatus(), " - Počítám...");
        for (int bar : {IDC_PRG_SIEVE, IDC_PRG_PAIRS})
            EXPECT_EQ(SendMessageA(GetDlgItem(dialog, bar), PBM_GETPOS, 0, 0), 0) << bar;

        // No worker is left to wait for: the first tick after Stop concludes.
        click(IDC_BTN_STOP);
        EXPECT_EQ(mainDialogCallback(dialog, WM_TIMER, 0, 0), 1);
        ASSERT_EQ(jobState.load(), Idle);
        EXPECT_EQ(titleStatus(), " - Přerušeno (1)");
        EXPECT_FALSE(exists(inFolder("Out.txt")));
    }
    expectFinishedJobTo1000();
}
