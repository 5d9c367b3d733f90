// libFuzzer target: the saved settings file, as the desktop game reads it at start.
//
// The input is the file's bytes. Whatever they are, the store must start, keep what it
// can and lose nothing: afterwards the same bytes are still on disk (settings.json left
// as it was, or the one file set aside beside it), every value it holds came from the
// file as a string, and a value set then reads back from a new store.
// A crash, a sanitizer report, a leak, a hang or a trap below is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/native/FileSettingsStore.h"
#include "engine/core/Log.h"

namespace {

const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "roadfill-settings-fuzz-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) __builtin_trap();
    return std::filesystem::path(name.data());
  }();
  return dir;
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);  // each bad file warns once: noise here
  Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& dir = Scratch();
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path path = dir / engine::FileSettingsStore::kFileName;
  std::ofstream(path, std::ios::binary) << bytes;

  engine::FileSettingsStore store(path);
  // Nothing is lost: the bytes are where they were or in the one file set aside.
  int copies = 0, entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    ++entries;
    if (Read(entry.path()) == bytes) ++copies;
  }
  Check(copies >= 1 && entries <= 2);
  Check(store.SavesToFile());

  store.SetString("UUID", "0f8fad5b-d9cb-469f-a165-70867728950e");
  store.SetString("Muted", "1");
  engine::FileSettingsStore again(path);
  Check(again.GetString("UUID") == "0f8fad5b-d9cb-469f-a165-70867728950e");
  Check(again.GetString("Muted") == "1");
  return 0;
}
