// A second process for the preference store tests.
//
//   prefs_child run <store> <op>...   opens the store, runs the ops in order, then closes it
//   prefs_child sql <file> <sql>      runs raw SQL on a file (to build stores of the wrong shape)
//
// Ops: int:KEY=N  float:KEY=X  str:KEY=TEXT  del:KEY  save  kill (SIGKILL itself: no Close, no exit
// handlers) and the reads getint:KEY getfloat:KEY getstr:KEY has:KEY, which print "KEY=VALUE" lines
// (missing or wrongly typed values print the defaults -1, -1 and "<none>").
// Exit status: 0, or 1 when a save failed, 2 on bad usage.
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/storage/prefs.h"

using platform::Prefs;

namespace {

bool Split(const std::string& op, const std::string& prefix, std::string* key, std::string* value) {
  if (op.rfind(prefix, 0) != 0) return false;
  std::string rest = op.substr(prefix.size());
  size_t eq = rest.find('=');
  *key = rest.substr(0, eq);
  if (value) *value = eq == std::string::npos ? std::string() : rest.substr(eq + 1);
  return true;
}

int RunSql(const char* file, const char* sql) {
  sqlite3* db = nullptr;
  char* message = nullptr;
  int rc = sqlite3_open(file, &db);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) std::fprintf(stderr, "prefs_child sql: %s\n", message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  sqlite3_close(db);
  return rc == SQLITE_OK ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "sql") return RunSql(argv[2], argv[3]);
  if (argc < 3 || std::string(argv[1]) != "run") {
    std::fprintf(stderr, "usage: prefs_child run <store> <op>... | prefs_child sql <file> <sql>\n");
    return 2;
  }
  Prefs::OpenFile(argv[2]);
  int status = 0;
  for (int i = 3; i < argc; ++i) {
    std::string op = argv[i], key, value;
    if (Split(op, "int:", &key, &value)) {
      Prefs::SetInt(key, std::stoi(value));
    } else if (Split(op, "float:", &key, &value)) {
      Prefs::SetFloat(key, std::stof(value));
    } else if (Split(op, "str:", &key, &value)) {
      Prefs::SetString(key, value);
    } else if (Split(op, "del:", &key, nullptr)) {
      Prefs::DeleteKey(key);
    } else if (op == "save") {
      if (!Prefs::Save()) status = 1;
    } else if (op == "kill") {
      std::fflush(stdout);
      std::raise(SIGKILL);
    } else if (Split(op, "getint:", &key, nullptr)) {
      std::printf("%s=%d\n", key.c_str(), Prefs::GetInt(key, -1));
    } else if (Split(op, "getfloat:", &key, nullptr)) {
      std::printf("%s=%.9g\n", key.c_str(), Prefs::GetFloat(key, -1));
    } else if (Split(op, "getstr:", &key, nullptr)) {
      std::printf("%s=%s\n", key.c_str(), Prefs::GetString(key, "<none>").c_str());
    } else if (Split(op, "has:", &key, nullptr)) {
      std::printf("%s=%d\n", key.c_str(), Prefs::HasKey(key) ? 1 : 0);
    } else {
      std::fprintf(stderr, "prefs_child: unknown op %s\n", op.c_str());
      return 2;
    }
  }
  if (!Prefs::Close()) status = 1;
  return status;
}
