// Reports written to a folder under Wine: the rename really replaces the earlier report, and a
// reader going on meanwhile always finds one whole report, never a part or none. A rename over a
// file that is open fails on this system (delete sharing or not), so the writer tries again.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/win32.h"
#include "tests/wine/temp_folder_wine.h"
#include "tools/dumpconfig/fleet/files.h"

namespace {

class WineFleetFiles : public ::testing::Test {
 protected:
  std::vector<std::wstring> Names() const { return _Temp.Names(); }
  std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_EQ(dumpconfig::ReadWholeFile(path, bytes), "");
    return bytes;
  }

  winetest::TempFolder _Temp{L"fleet-files"};
  const std::wstring& _FolderW = _Temp.Path();
  const std::string _Folder = std::string(_FolderW.begin(), _FolderW.end());  // ASCII
};

TEST_F(WineFleetFiles, RenameReplacesTheEarlierReport) {
  const std::string report = _Folder + "\\host.json";
  ASSERT_EQ(dumpconfig::WriteFileAtomically(report, "earlier\n"), "");
  ASSERT_EQ(dumpconfig::WriteFileAtomically(report, "later\n"), "");
  EXPECT_EQ(Read(report), "later\n");  // no line end translated
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"host.json"});
}

TEST_F(WineFleetFiles, ReaderAlwaysFindsOneWholeReport) {
  const std::string report = _Folder + "\\host.json";
  const std::string versions[] = {std::string(300000, 'a'), std::string(1000, 'b')};
  ASSERT_EQ(dumpconfig::WriteFileAtomically(report, versions[0]), "");
  std::atomic<bool> writing{true};
  std::atomic<int> reads{0}, failures{0};
  std::string failure;
  std::thread reader([&] {
    while (writing) {
      std::string bytes;
      std::string error = dumpconfig::ReadWholeFile(report, bytes);
      if (!error.empty() || (bytes != versions[0] && bytes != versions[1])) {
        if (failures++ == 0)
          failure = error.empty() ? "a part of " + std::to_string(bytes.size()) + " bytes" : error;
      }
      ++reads;
      Sleep(1);  // as a merge goes on to its next file
    }
  });
  std::string writeError;
  for (int i = 0; i < 100 && writeError.empty(); ++i)
    writeError = dumpconfig::WriteFileAtomically(report, versions[i % 2]);
  writing = false;
  reader.join();
  EXPECT_EQ(writeError, "");
  EXPECT_EQ(failures, 0) << "first: " << failure;
  EXPECT_GT(reads, 0);
  EXPECT_TRUE(Read(report) == versions[1]);
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"host.json"});
}

// A reader that holds the report open without letting it be deleted keeps the rename from
// happening: the run gives up with the system's reason and leaves the earlier report whole.
TEST_F(WineFleetFiles, ReportHeldOpenStaysAsItWas) {
  const std::string report = _Folder + "\\host.json";
  ASSERT_EQ(dumpconfig::WriteFileAtomically(report, "earlier"), "");
  HANDLE held = CreateFileW((_FolderW + L"\\host.json").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string error = dumpconfig::WriteFileAtomically(report, "later");
  CloseHandle(held);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(report), "earlier");
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"host.json"});
}

TEST_F(WineFleetFiles, MissingFolderGivesTheSystemsReason) {
  std::string error = dumpconfig::WriteFileAtomically(_Folder + "\\missing\\host.json", "x");
  wchar_t text[256] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_PATH_NOT_FOUND, 0,
                 text, 256, nullptr);
  std::string expected(text, text + wcslen(text));
  EXPECT_EQ(expected.rfind(error, 0), 0u) << error << " / " << expected;
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Names().empty());
}

}  // namespace
