// STUB: replaced by the HTTP client.
#include "platform/net/http.h"

namespace platform {
const std::string* HttpResponse::Header(std::string_view) const { return nullptr; }
void Http::Get(const std::string& url, Callback callback) {
  HttpResponse r;
  r.url = url;
  r.error = "no HTTP client";
  if (callback) callback(r);
}
int Http::Pending() { return 0; }
bool Http::WaitForTransfers(double) { return true; }
void Http::DeliverAnswers() {}
}  // namespace platform
