// The replay driver of the builds without libFuzzer: feeds every file of the folders (or the
// files) named on the command line to the target, in name order, and fails when none was found.
// Memory is capped at 2 GiB so that an input asking for more ends the run (not under
// AddressSanitizer, which reserves far more address space; the test's time limit stays).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/resource.h>

#include "alvo.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define MYRKOL_REPETIR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MYRKOL_REPETIR_ASAN 1
#endif
#endif

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
#ifndef MYRKOL_REPETIR_ASAN
  const rlimit limite{rlim_t{2} << 30, rlim_t{2} << 30};
  if (setrlimit(RLIMIT_AS, &limite) != 0) std::perror("replay: setrlimit");
#endif
  std::vector<fs::path> arquivos;
  for (int i = 1; i < argc; ++i) {
    const fs::path p(argv[i]);
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) {
      arquivos.push_back(p);
    } else if (fs::is_directory(p, ec)) {
      for (const auto& e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file()) arquivos.push_back(e.path());
    }  // a folder that does not exist (no reproducers yet) holds nothing
  }
  std::sort(arquivos.begin(), arquivos.end());
  if (arquivos.empty()) {
    std::fprintf(stderr, "replay: no input files\n");
    return 1;
  }
  for (const fs::path& p : arquivos) {
    std::fprintf(stderr, "replay: %s\n", p.c_str());
    std::ifstream f(p, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(f)),
                                  std::istreambuf_iterator<char>());
    if (!f && !f.eof()) {
      std::fprintf(stderr, "replay: cannot read %s\n", p.c_str());
      return 1;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::fprintf(stderr, "replay: %zu inputs\n", arquivos.size());
  return 0;
}
