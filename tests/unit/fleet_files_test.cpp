// Reports written to a folder: whole or not at all, under the name the pattern gives.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tools/dumpconfig/fleet/files.h"
#include "tools/dumpconfig/fleet/output.h"

namespace {

namespace fs = std::filesystem;

class FleetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    _Folder = fs::temp_directory_path() / ("fleet-files-" + std::to_string(::getpid()));
    fs::remove_all(_Folder);
    fs::create_directories(_Folder);
  }
  void TearDown() override { fs::remove_all(_Folder); }

  std::string Path(const std::string& name) const { return (_Folder / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names in the folder: nothing else may be left there.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_Folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path _Folder;
};

TEST_F(FleetFiles, WriteReplacesTheFileAndLeavesNothingBeside) {
  const std::string report = Path("host.json");
  ASSERT_EQ(dumpconfig::WriteFileAtomically(report, "first\r\n"), "");
  ASSERT_EQ(dumpconfig::WriteFileAtomically(report, std::string(200000, 'x')), "");
  EXPECT_EQ(Contents(report), std::string(200000, 'x'));  // bytes as given, line ends untouched
  EXPECT_EQ(Names(), std::vector<std::string>{"host.json"});
  std::string read;
  EXPECT_EQ(dumpconfig::ReadWholeFile(report, read), "");
  EXPECT_EQ(read.size(), 200000u);
}

TEST_F(FleetFiles, FailuresNameTheReasonAndKeepTheEarlierFile) {
  const std::string report = Path("host.json");
  ASSERT_EQ(dumpconfig::WriteFileAtomically(report, "earlier"), "");
  fs::create_directory(Path("folder"));
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {Path("missing/host.json"), "No such file or directory"},
      {Path("host.json/inside.json"), "Not a directory"},
      {Path("folder"), "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dumpconfig::WriteFileAtomically(c.path, "new"), c.reason);
  }
  EXPECT_EQ(Contents(report), "earlier");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "host.json"}));
  EXPECT_TRUE(fs::is_empty(Path("folder")));
  std::string read;
  EXPECT_EQ(dumpconfig::ReadWholeFile(Path("missing.json"), read), "No such file or directory");
}

// A write that fails half way (the file size limit stands in for a full disk) leaves the earlier
// report as it was and no part of the new one.
TEST_F(FleetFiles, WriteThatFailsHalfWayLeavesTheEarlierReport) {
  const std::string report = Path("host.json");
  ASSERT_EQ(dumpconfig::WriteFileAtomically(report, "earlier"), "");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error = dumpconfig::WriteFileAtomically(report, std::string(100000, 'n'));
    ::_exit(error == "File too large" ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail for the size limit";
  EXPECT_EQ(Contents(report), "earlier");
  EXPECT_EQ(Names(), std::vector<std::string>{"host.json"});
}

// A file read whole, of a size told beforehand or not (a pipe tells none): every byte, up to the
// limit; past it the file is refused once a byte beyond is read, whatever the limit is beside the
// room the reading grows by.
TEST_F(FleetFiles, ReadTakesEveryByteUpToTheLimit) {
  const struct {
    std::size_t bytes, limit;
    bool whole;
  } cases[] = {
      {0, 100, true},
      {100, 100, true},
      {101, 100, false},
      {70000, 100, false},
      {200000, 200000, true},
      {200001, 200000, false},
      {300000, dumpconfig::kNoLimit, true},
  };
  // The writer of a pipe whose reader stopped at the limit gets an error, not the signal.
  const auto pipeSignal = ::signal(SIGPIPE, SIG_IGN);
  for (const auto& c : cases) {
    const std::string bytes(c.bytes, 'r');
    for (bool piped : {false, true}) {
      SCOPED_TRACE(std::to_string(c.bytes) + " bytes, limit " + std::to_string(c.limit) +
                   (piped ? ", through a pipe" : ""));
      const std::string path = Path(piped ? "pipe" : "file");
      std::thread writer;
      if (piped) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        writer = std::thread([&] { std::ofstream(path, std::ios::binary) << bytes; });
      } else {
        std::ofstream(path, std::ios::binary) << bytes;
      }
      std::string read = "left from before";
      const std::string error = dumpconfig::ReadWholeFile(path, read, c.limit);
      if (writer.joinable()) writer.join();
      fs::remove(path);
      EXPECT_EQ(error, c.whole ? "" : dumpconfig::TooLarge(c.limit));
      if (c.whole)
        EXPECT_EQ(read, bytes);
      else
        EXPECT_LE(read.size(), c.limit + 1) << "read on past the limit";
    }
  }
  ::signal(SIGPIPE, pipeSignal);
}

TEST(FleetOutputPath, HostFillsThePatternAndStaysOneFileName) {
  const struct {
    const char* pattern;
    const char* host;
    const char* path;
  } cases[] = {
      {"\\\\share\\reports\\{host}.json", "WS-0042", "\\\\share\\reports\\WS-0042.json"},
      {"{host}/{host}.prom", "ws1", "ws1/ws1.prom"},
      {"report.json", "ws1", "report.json"},
      {"out/{host}.json", "\xce\xb1\xce\xb8\xce\xae\xce\xbd\xce\xb1",
       "out/\xce\xb1\xce\xb8\xce\xae\xce\xbd\xce\xb1.json"},
      // Nothing from the machine reaches another folder.
      {"out/{host}.json", "../etc/x", "out/.._etc_x.json"},
      {"out/{host}.json", "a\\b:c*?\"<>|\n", "out/a_b_c_______.json"},
      {"out/{host}.json", "..", "out/___.json"},
      {"out/{host}.json", "", "out/_.json"},
      {"out/{host", "ws1", "out/{host"},
      // A run's time, fit for a file name, and its day.
      {"r/{host}/{generated}.json", "ws1", "r/ws1/20261226T021931Z.json"},
      {"r/{date}/{host}-{generated}.json", "ws1", "r/2026-12-26/ws1-20261226T021931Z.json"},
  };
  const dumpconfig::DateTime generated = *dumpconfig::ParseIsoDate("2026-12-26T02:19:31Z");
  for (const auto& c : cases)
    EXPECT_EQ(dumpconfig::OutputPath(c.pattern, c.host, generated), c.path) << c.pattern << " " << c.host;
}

// Windows opens a device for these names wherever they stand, with any extension: a host so
// named would never get its report written.
TEST(FleetOutputPath, HostNamedAfterADeviceNamesAFile) {
  std::vector<std::string> devices = {"CON", "PRN", "AUX", "NUL"};
  for (const char* kind : {"COM", "LPT"})
    for (char digit = '1'; digit <= '9'; ++digit) devices.push_back(kind + std::string(1, digit));
  for (const std::string& device : devices) {
    std::string lower = device;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(dumpconfig::OutputPath("out/{host}.json", device, {}), "out/" + device + "_.json");
    EXPECT_EQ(dumpconfig::OutputPath("out/{host}.json", lower + ".corp", {}), "out/" + lower + "_.corp.json");
  }
  // A superscript digit is a device too; a longer name or a name that only begins so is not.
  EXPECT_EQ(dumpconfig::OutputPath("{host}.json", "COM\xc2\xb9", {}), "COM\xc2\xb9_.json");
  EXPECT_EQ(dumpconfig::OutputPath("{host}.json", "COM10", {}), "COM10.json");
  EXPECT_EQ(dumpconfig::OutputPath("{host}.json", "CONSOLE", {}), "CONSOLE.json");
  EXPECT_EQ(dumpconfig::OutputPath("{host}.json", "ws-nul", {}), "ws-nul.json");
}

TEST(FleetOutputPath, TemporaryFileIsHiddenBesideTheReport) {
  EXPECT_EQ(dumpconfig::TemporaryPath("out/ws1.json", 42, 3), "out/.ws1.json.42-3.tmp");
  EXPECT_EQ(dumpconfig::TemporaryPath("C:\\r\\ws1.json", 7, 0), "C:\\r\\.ws1.json.7-0.tmp");
  EXPECT_EQ(dumpconfig::TemporaryPath("ws1.json", 7, 0), ".ws1.json.7-0.tmp");
}

}  // namespace
