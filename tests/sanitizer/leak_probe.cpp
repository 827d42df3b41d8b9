// Leaks one block of 48 bytes, which LeakSanitizer must report when the program ends.
#include <cstdlib>

namespace {
void* volatile g_block = nullptr;

// Out of line, so that no register or stack slot of main still holds the pointer at exit.
[[gnu::noinline]] void LoseABlock() {
  g_block = std::malloc(48);
  g_block = nullptr;
}
}  // namespace

int main() {
  LoseABlock();
  return 0;
}
