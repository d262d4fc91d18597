// Checks every quoted include of app/, driver/ and emulator/ against the
// layers: which folder may use which, and where one lends another only a
// few headers. Prints each offending line; exits 1 when there is one.
//   kkt_include_check SOURCE_DIR
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of the tree and the unit its files belong to; the longest
// matching folder wins (app/documents/fields is "fields", not "documents").
struct Folder {
  const char* path;
  const char* unit;
};
const Folder kFolders[] = {
    {"app/logic", "logic"},
    {"app/shell", "shell"},
    {"app/documents", "documents"},
    {"app/documents/fields", "fields"},
    {"app/programming", "programming"},
    {"app/programming/fields", "fields"},
    {"app/fiscal", "fiscal"},
    {"app/fiscal/fields", "fields"},
    {"app/service", "service"},
    {"app/map", "map"},
    {"app", "app"},
    {"driver/include", "driver-api"},
    {"driver/src", "driver"},
    {"driver/wire", "wire"},
    {"driver/codepage", "codepage"},
    {"emulator/include", "emulator-api"},
    {"emulator/src", "emulator"},
};

// Who may include whom. An empty header list: any header of that unit; a
// list: the unit lends only those.
struct Use {
  const char* from;
  const char* to;
  std::vector<std::string> headers;
};
const std::vector<Use> kUses = {
    {"fields", "logic", {}},
    {"shell", "logic", {}},
    {"shell", "fields", {}},
    {"shell", "driver-api", {}},
    {"documents", "shell", {}},
    {"documents", "logic", {}},
    {"documents", "fields", {}},
    {"documents", "driver-api", {}},
    {"programming", "documents", {}},
    {"programming", "shell", {}},
    {"programming", "logic", {}},
    {"programming", "fields", {}},
    {"programming", "driver-api", {}},
    {"fiscal", "documents", {}},
    {"fiscal", "shell", {}},
    {"fiscal", "logic", {}},
    {"fiscal", "fields", {}},
    {"fiscal", "driver-api", {}},
    // the reinitialisation drives the monitor link
    {"fiscal", "service", {"Monitor.h", "MonitorLink.h"}},
    {"service", "shell", {}},
    {"service", "logic", {}},
    {"service", "fields", {}},
    {"service", "driver-api", {}},
    // the image viewer shows memory in two dialogs of register programming
    {"service", "programming", {"Unit24.h", "Unit43.h"}},
    {"app", "logic", {}},
    {"app", "fields", {}},
    {"app", "shell", {}},
    {"app", "documents", {}},
    {"app", "programming", {}},
    {"app", "fiscal", {}},
    {"app", "service", {}},
    {"map", "app", {}},
    {"map", "logic", {}},
    {"map", "shell", {}},
    {"map", "emulator-api", {}},
    {"driver", "driver-api", {}},
    {"driver", "wire", {}},
    {"driver", "codepage", {}},
    {"emulator", "emulator-api", {}},
    {"emulator", "wire", {}},
    // the command table and the error codes the register answers with
    {"emulator", "driver-api", {}},
    // the tape's code page conversions are the driver's
    {"emulator", "codepage", {}},
    {"emulator-api", "wire", {}},
};

std::string generic(const fs::path& p) { return p.lexically_normal().generic_string(); }

std::optional<std::string> unitOf(const std::string& rel) {
  const Folder* best = nullptr;
  for (const Folder& f : kFolders) {
    const std::string dir = std::string(f.path) + '/';
    if (rel.compare(0, dir.size(), dir) == 0 &&
        (best == nullptr || std::string(f.path).size() > std::string(best->path).size()))
      best = &f;
  }
  if (best == nullptr) return std::nullopt;
  return best->unit;
}

bool allowed(const std::string& from, const std::string& to, const std::string& header) {
  if (from == to) return true;
  return std::any_of(kUses.begin(), kUses.end(), [&](const Use& u) {
    return from == u.from && to == u.to &&
           (u.headers.empty() ||
            std::find(u.headers.begin(), u.headers.end(), header) != u.headers.end());
  });
}

}  // namespace

namespace {
int check(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR\n", argv[0]);
    return 2;
  }
  const fs::path top = argv[1];
  struct File {
    std::string rel, unit;
  };
  std::vector<File> files;
  // a header's name, relative to its unit's folder or bare, to its unit
  std::map<std::string, std::set<std::string>> owners;
  for (const char* sub : {"app", "driver", "emulator"}) {
    for (const auto& e : fs::recursive_directory_iterator(top / sub)) {
      if (!e.is_regular_file()) continue;
      const std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".cpp" && ext != ".c") continue;
      const std::string rel = generic(fs::relative(e.path(), top));
      const auto unit = unitOf(rel);
      if (!unit) continue;
      files.push_back({rel, *unit});
      if (ext == ".h") {
        owners[e.path().filename().string()].insert(*unit);
        // "areas/X.h" and the like: the path below the file's top folder
        const std::string below = generic(fs::relative(e.path(), top / sub));
        owners[below].insert(*unit);
        const auto slash = below.find('/');
        if (slash != std::string::npos) owners[below.substr(slash + 1)].insert(*unit);
      }
    }
  }
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.rel < b.rel; });

  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  int bad = 0;
  for (const File& f : files) {
    std::ifstream in(top / f.rel);
    std::string line;
    for (int no = 1; std::getline(in, line); ++no) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string name = m[1].str();
      const std::string base = fs::path(name).filename().string();
      // the file's own folder first, as the compiler looks
      if (fs::exists((top / f.rel).parent_path() / name)) {
        const auto u = unitOf(generic(fs::relative((top / f.rel).parent_path() / name, top)));
        if (u && allowed(f.unit, *u, base)) continue;
      }
      const auto it = owners.find(name);
      if (it == owners.end()) {
        // generated at build time (moc) or a system header in quotes
        if (name.rfind("moc_", 0) == 0 || name.find(".moc") != std::string::npos) continue;
        std::printf("%s:%d: %s: no such header in the tree\n", f.rel.c_str(), no, line.c_str());
        ++bad;
        continue;
      }
      if (std::none_of(it->second.begin(), it->second.end(),
                       [&](const std::string& to) { return allowed(f.unit, to, base); })) {
        std::printf("%s:%d: %s: %s may not include %s's %s\n", f.rel.c_str(), no, line.c_str(),
                    f.unit.c_str(), it->second.begin()->c_str(), base.c_str());
        ++bad;
      }
    }
  }
  if (bad != 0) std::printf("%d include(s) cross the layers (tests/house/include_check.cpp)\n", bad);
  return bad == 0 ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return check(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "include check: %s\n", e.what());
    return 2;
  }
}
