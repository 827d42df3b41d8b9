#include "inventory/registry/registry_read.h"
#include "inventory/runtimes/runtimes.h"

namespace inventory {

namespace {

// The documented least release number of each product, newest first.
struct Product {
  std::uint32_t release;
  const char* name;
};
constexpr Product kProducts[] = {
    {533320, "4.8.1"}, {528040, "4.8"},   {461808, "4.7.2"}, {461308, "4.7.1"},
    {460798, "4.7"},   {394802, "4.6.2"}, {394254, "4.6.1"}, {393295, "4.6"},
    {379893, "4.5.2"}, {378675, "4.5.1"}, {378389, "4.5"},
};

}  // namespace

const char* DotNetFrameworkProduct(std::uint32_t release) {
  for (const Product& product : kProducts)
    if (release >= product.release) return product.name;
  return nullptr;
}

DotNetFramework ReadDotNetFramework() {
  DotNetFramework framework;
  Read<qor::ScopedRegKey> key =
      OpenKeyForReading(HKEY_LOCAL_MACHINE, QOR_W("SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full"));
  if (!key.HasValue()) {
    const Failure why = IsAbsent(key.failure) ? Failure::Because("not installed") : key.failure;
    framework.release = why;
    framework.product = why;
    framework.version = why;
    return framework;
  }
  framework.release = ReadDword(key->Get(), QOR_W("Release"));
  if (!framework.release.HasValue())
    framework.product = framework.release.failure;
  else if (const char* product = DotNetFrameworkProduct(*framework.release))
    framework.product = std::string(product);
  else
    framework.product = Failure::Because("a release before 4.5");
  framework.version = ReadText(key->Get(), QOR_W("Version"));
  return framework;
}

}  // namespace inventory
