// The monitors of Wine's desktop: the suite's one Xvfb screen, and in a run of its own two
// screens joined by Xinerama at 144 DPI (scripts/test sets up the TwoMonitors environment).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "inventory/monitors/monitors.h"
#include "tests/wine/wine_support.h"

namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A refresh rate is one, or missing with its reason: Wine names no rate for some modes.
void ExpectRefreshReadOrExplained(const inventory::Monitor& monitor) {
  if (monitor.refreshHz.HasValue())
    EXPECT_GT(*monitor.refreshHz, 1u);
  else
    EXPECT_FALSE(inventory::FailureText(monitor.refreshHz.failure).empty());
}

TEST(WineMonitors, TheOneScreenAsTheScreensDcDescribesIt) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  const int width = GetDeviceCaps(screen, HORZRES);
  const int height = GetDeviceCaps(screen, VERTRES);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  const inventory::Read<std::vector<inventory::Monitor>> monitors = inventory::ReadMonitors();
  ASSERT_TRUE(monitors.HasValue()) << inventory::FailureText(monitors.failure);
  ASSERT_EQ(monitors->size(), 1u);
  const inventory::Monitor& monitor = monitors->front();
  ASSERT_TRUE(monitor.place.HasValue()) << inventory::FailureText(monitor.place.failure);
  EXPECT_TRUE(monitor.place->primary);
  EXPECT_EQ(monitor.place->width, static_cast<unsigned>(width));
  EXPECT_EQ(monitor.place->height, static_cast<unsigned>(height));
  EXPECT_EQ(Narrow(monitor.place->device).rfind("\\\\.\\DISPLAY", 0), 0u) << Narrow(monitor.place->device);
  ASSERT_TRUE(monitor.dpi.HasValue()) << inventory::FailureText(monitor.dpi.failure);
  EXPECT_EQ(*monitor.dpi, static_cast<unsigned>(dpi));
  EXPECT_EQ(*monitor.scalePercent, static_cast<unsigned>(dpi * 100 / 96));
  ExpectRefreshReadOrExplained(monitor);
}

// The heads as xdpyinfo printed them ("head #0: 1920x1080 @ 0,0"), into the file scripts/test
// names in QOR_XINERAMA_HEADS, as "1920x1080 at 0,0", sorted.
std::vector<std::string> XineramaHeads() {
  const char* path = std::getenv("QOR_XINERAMA_HEADS");
  if (path == nullptr) return {};
  std::wstring host = L"Z:";
  for (const char* at = path; *at != 0; ++at) host.push_back(*at == '/' ? L'\\' : static_cast<wchar_t>(*at));
  const std::optional<std::string> text = winetest::ReadHostFile(host);
  std::vector<std::string> heads;
  if (!text) return heads;
  const std::regex head(R"((\d+)x(\d+) @ (-?\d+),(-?\d+))");
  for (std::sregex_iterator match(text->begin(), text->end(), head), end; match != end; ++match)
    heads.push_back((*match)[1].str() + "x" + (*match)[2].str() + " at " + (*match)[3].str() + "," +
                    (*match)[4].str());
  std::sort(heads.begin(), heads.end());
  return heads;
}

TEST(TwoMonitorsInventory, BothScreensOfXineramaAt144Dpi) {
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  const std::vector<std::string> heads = XineramaHeads();
  ASSERT_EQ(heads.size(), 2u) << "no heads from xdpyinfo: run through scripts/test";
  const inventory::Read<std::vector<inventory::Monitor>> monitors = inventory::ReadMonitors();
  ASSERT_TRUE(monitors.HasValue()) << inventory::FailureText(monitors.failure);
  ASSERT_EQ(monitors->size(), 2u);
  unsigned primaries = 0;
  std::vector<std::string> sizes;
  for (const inventory::Monitor& monitor : *monitors) {
    ASSERT_TRUE(monitor.place.HasValue()) << inventory::FailureText(monitor.place.failure);
    primaries += monitor.place->primary ? 1 : 0;
    sizes.push_back(std::to_string(monitor.place->width) + "x" + std::to_string(monitor.place->height) +
                    " at " + std::to_string(monitor.place->left) + "," + std::to_string(monitor.place->top));
    ASSERT_TRUE(monitor.dpi.HasValue()) << inventory::FailureText(monitor.dpi.failure);
    EXPECT_EQ(*monitor.dpi, 144u);
    EXPECT_EQ(*monitor.scalePercent, 150u);
    ExpectRefreshReadOrExplained(monitor);
  }
  EXPECT_EQ(primaries, 1u);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, heads);
}

}  // namespace
