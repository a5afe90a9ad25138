#include "platform/net/http.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/app/application.h"

// One transfer thread drives every request through a curl multi handle. The main thread hands it
// jobs and takes back answers through the shared Core; callbacks stay on the main thread (they
// are never copied, run or destroyed on the transfer thread). Abandoning bumps the generation:
// the transfer thread drops every transfer of an older generation at its next wake-up, which
// AbandonAll forces at once, so a hung transfer never outlives Shutdown by more than a moment.

namespace platform {
namespace {

constexpr size_t kMaxHeaderBytes = 256 * 1024;
constexpr double kMaxWaitSeconds = 24 * 3600.0;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

struct Job {
  uint64_t id;
  uint64_t generation;
  std::string url;
  long timeoutMs;  // 0 = no limit
};

struct Answer {
  uint64_t id;
  HttpResponse response;
};

// Shared by the main thread and the transfer thread. Created once and never freed, so a transfer
// thread still winding down at process exit finds it intact.
struct Core {
  std::mutex mutex;
  std::condition_variable idle;     // `running` reached 0
  std::condition_variable stopped;  // the transfer thread has left its loop
  CURLM* multi = nullptr;
  std::thread worker;
  uint64_t generation = 1;
  int running = 0;  // jobs of this generation whose answers are not queued yet
  std::vector<Job> incoming;
  std::vector<Answer> answers;  // in the order the transfers finished
  bool stop = false;
  bool workerDone = false;
  pid_t owner = 0;  // a forked child has no transfer thread to stop
};

Core* g_core = nullptr;
std::once_flag g_coreOnce;

// Main thread only.
std::unordered_map<uint64_t, Http::Callback> g_callbacks;
uint64_t g_nextId = 1;
bool g_hookAdded = false;

struct Transfer {
  CURL* easy = nullptr;
  uint64_t id = 0;
  uint64_t generation = 0;
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  size_t headerBytes = 0;
  bool bodyTooLarge = false;
  bool headersTooLarge = false;
  long timeoutMs = 0;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t total = size * count;
  t->headerBytes += total;
  if (t->headerBytes > kMaxHeaderBytes) {
    t->headersTooLarge = true;
    return 0;  // aborts the transfer
  }
  std::string_view line = Trim(std::string_view(data, total));
  if (line.starts_with("HTTP/")) {
    t->response.headers.clear();  // a new answer (after an interim 1xx) starts over
    return total;
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return total;
  std::string name = Lower(Trim(line.substr(0, colon)));
  if (!name.empty()) t->response.headers[name] = std::string(Trim(line.substr(colon + 1)));
  return total;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t total = size * count;
  if (t->response.body.size() + total > Http::kMaxBodyBytes) {
    t->bodyTooLarge = true;
    return 0;  // aborts the transfer
  }
  t->response.body.append(data, total);
  return total;
}

// Every option must take: a transfer that could not be restricted to http/https never starts.
std::unique_ptr<Transfer> StartTransfer(const Job& job, std::string& failure) {
  auto t = std::make_unique<Transfer>();
  t->id = job.id;
  t->generation = job.generation;
  t->timeoutMs = job.timeoutMs;
  t->response.url = job.url;
  t->easy = curl_easy_init();
  if (!t->easy) {
    failure = "could not create a transfer";
    return nullptr;
  }
  CURL* e = t->easy;
  const long connectMs = job.timeoutMs;  // 0 keeps the library's connect limit
  CURLcode rc = CURLE_OK;
  auto set = [&rc](CURLcode r) {
    if (rc == CURLE_OK) rc = r;
  };
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_DEFAULT_PROTOCOL, "http"));
  set(curl_easy_setopt(e, CURLOPT_URL, job.url.c_str()));
  set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job.timeoutMs));
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs));
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Http::kMaxBodyBytes)));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer));
  set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader));
  set(curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get()));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
  set(curl_easy_setopt(e, CURLOPT_PRIVATE, t.get()));
  set(curl_easy_setopt(e, CURLOPT_USERAGENT, "Wardkeep/" WARDKEEP_VERSION));
  // Dropping a transfer that is still resolving a name must not wait for the resolver.
  set(curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L));
  if (rc != CURLE_OK) {
    failure = std::string("the HTTP library refused a transfer setting: ") + curl_easy_strerror(rc);
    return nullptr;
  }
  return t;
}

void FinishTransfer(Transfer& t, CURLcode code) {
  HttpResponse& r = t.response;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  if (code != CURLE_OK) {
    r.result = HttpResponse::Result::ConnectionError;
    if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = "the answer's body is larger than " + std::to_string(Http::kMaxBodyBytes) + " bytes";
      r.body.clear();
    } else if (t.headersTooLarge) {
      r.error = "the answer's headers are larger than " + std::to_string(kMaxHeaderBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT && t.timeoutMs > 0) {
      // The library's text counts milliseconds and bytes; the limit as set reads better.
      r.timedOut = true;
      char limit[32];
      std::snprintf(limit, sizeof limit, "%g", static_cast<double>(t.timeoutMs) / 1000.0);
      r.error = std::string("timed out after ") + limit + " s (" +
                (status > 0 ? "the answer was not complete" : "no answer") + ")";
    } else {
      r.error = curl_easy_strerror(code);
      std::string_view detail = Trim(t.errorBuffer);
      if (!detail.empty() && detail != r.error) r.error += ": " + std::string(detail);
    }
  } else if (status >= 400) {
    r.result = HttpResponse::Result::ProtocolError;
    r.error = "HTTP " + std::to_string(status);
  } else {
    r.result = HttpResponse::Result::Success;
    r.error.clear();
  }
}

void WorkerLoop(Core& c) {
  std::vector<std::unique_ptr<Transfer>> active;
  auto removeActive = [&](Transfer* t) {
    curl_multi_remove_handle(c.multi, t->easy);
    std::erase_if(active, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
  };
  auto queueAnswer = [&c](uint64_t id, uint64_t generation, HttpResponse response) {
    {
      std::lock_guard lock(c.mutex);
      if (generation != c.generation) return;  // abandoned meanwhile
      c.answers.push_back({id, std::move(response)});
      --c.running;
    }
    c.idle.notify_all();
  };

  for (;;) {
    std::vector<Job> jobs;
    uint64_t generation;
    bool stop;
    {
      std::lock_guard lock(c.mutex);
      jobs.swap(c.incoming);
      generation = c.generation;
      stop = c.stop;
    }
    for (size_t i = active.size(); i-- > 0;) {
      Transfer* t = active[i].get();
      if (stop || t->generation != generation) removeActive(t);
    }
    if (stop) break;
    for (const Job& job : jobs) {
      if (job.generation != generation) continue;
      std::string failure;
      std::unique_ptr<Transfer> t = StartTransfer(job, failure);
      CURLMcode added = t ? curl_multi_add_handle(c.multi, t->easy) : CURLM_OK;
      if (t && added == CURLM_OK) {
        active.push_back(std::move(t));
        continue;
      }
      if (t) failure = std::string("could not start the transfer: ") + curl_multi_strerror(added);
      HttpResponse r;
      r.url = job.url;
      r.result = HttpResponse::Result::ConnectionError;
      r.error = failure;
      queueAnswer(job.id, job.generation, std::move(r));
    }

    int stillRunning = 0;
    curl_multi_perform(c.multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(c.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      Transfer* t = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      FinishTransfer(*t, code);
      const uint64_t id = t->id;
      const uint64_t gen = t->generation;
      HttpResponse response = std::move(t->response);
      removeActive(t);
      queueAnswer(id, gen, std::move(response));
    }
    // Wakes for socket activity, the library's own timers (time-outs), or curl_multi_wakeup.
    curl_multi_poll(c.multi, nullptr, 0, 1000, nullptr);
  }

  std::lock_guard lock(c.mutex);
  c.workerDone = true;
  c.stopped.notify_all();
}

Core& GetCore() {
  std::call_once(g_coreOnce, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto* c = new Core;
    c->owner = ::getpid();
    c->multi = curl_multi_init();
    c->worker = std::thread([c] { WorkerLoop(*c); });
    g_core = c;
  });
  return *g_core;
}

// At process exit the transfer thread is asked to stop and joined if it does so promptly; one
// stuck inside the library is left detached with the Core still alive.
struct ExitGuard {
  ~ExitGuard() {
    Core* c = g_core;
    if (!c || c->owner != ::getpid()) return;
    std::unique_lock lock(c->mutex);
    c->stop = true;
    lock.unlock();
    curl_multi_wakeup(c->multi);
    lock.lock();
    const bool done = c->stopped.wait_for(lock, std::chrono::seconds(2), [c] { return c->workerDone; });
    lock.unlock();
    if (done)
      c->worker.join();
    else
      c->worker.detach();
  }
} g_exitGuard;

void EnsureHook() {
  // Phase hooks outlive Application::Initialize / Shutdown, so one registration serves every run.
  if (g_hookAdded) return;
  g_hookAdded = true;
  Application::AddPhaseHook(Application::Phase::Input, [] { Http::DeliverAnswers(); });
}

}  // namespace

const std::string* HttpResponse::Header(std::string_view name) const {
  auto it = headers.find(Lower(name));
  return it == headers.end() ? nullptr : &it->second;
}

void Http::Get(const std::string& url, Callback callback) {
  Core& c = GetCore();
  EnsureHook();
  const uint64_t id = g_nextId++;
  g_callbacks.emplace(id, std::move(callback));
  long timeoutMs = 0;
  if (timeoutSeconds > 0) {
    const double ms = std::min(timeoutSeconds, kMaxWaitSeconds) * 1000.0;
    timeoutMs = std::max(1L, static_cast<long>(std::llround(ms)));
  }
  {
    std::lock_guard lock(c.mutex);
    c.incoming.push_back({id, c.generation, url, timeoutMs});
    ++c.running;
  }
  curl_multi_wakeup(c.multi);
}

int Http::Pending() { return static_cast<int>(g_callbacks.size()); }

bool Http::WaitForTransfers(double maxSeconds) {
  Core* c = g_core;
  if (!c) return true;
  if (!(maxSeconds > 0)) maxSeconds = 0;  // also catches NaN
  maxSeconds = std::min(maxSeconds, kMaxWaitSeconds);
  std::unique_lock lock(c->mutex);
  return c->idle.wait_for(lock, std::chrono::duration<double>(maxSeconds), [c] { return c->running == 0; });
}

void Http::DeliverAnswers() {
  Core* c = g_core;
  if (!c) return;
  std::vector<Answer> ready;
  {
    std::lock_guard lock(c->mutex);
    ready.swap(c->answers);
  }
  for (Answer& a : ready) {
    // A callback may abandon everything (Shutdown) or start requests; look each one up afresh.
    auto it = g_callbacks.find(a.id);
    if (it == g_callbacks.end()) continue;
    Callback callback = std::move(it->second);
    g_callbacks.erase(it);
    if (callback) callback(a.response);
  }
}

void Http::AbandonAll() {
  // Destroyed after the state is consistent, in case a capture's destructor starts a request.
  std::unordered_map<uint64_t, Callback> dropped;
  dropped.swap(g_callbacks);
  if (Core* c = g_core) {
    std::vector<Answer> stale;
    {
      std::lock_guard lock(c->mutex);
      ++c->generation;
      c->running = 0;
      c->incoming.clear();
      stale.swap(c->answers);
    }
    c->idle.notify_all();
    curl_multi_wakeup(c->multi);
  }
}

}  // namespace platform
