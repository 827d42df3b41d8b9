#include "tools/dumpconfig/eventlog/event_log.h"

#include "platform/scoped_event_source.h"
#include "platform/text.h"
#include "platform/win32.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

// The IDs are those of messages.mc.
struct Kind {
  unsigned id;
  WORD type;
};
constexpr Kind kKinds[] = {
    {1000, EVENTLOG_INFORMATION_TYPE},
    {1001, EVENTLOG_WARNING_TYPE},
    {1002, EVENTLOG_ERROR_TYPE},
};

const Kind& KindOf(RunEvent event) {
  switch (event) {
    case RunEvent::Passed:
      return kKinds[0];
    case RunEvent::Failed:
      return kKinds[1];
    case RunEvent::NotReported:
      break;
  }
  return kKinds[2];
}

std::string Failed(const char* call) {
  return std::string(call) + " failed (error " + std::to_string(GetLastError()) + ")";
}

bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The insert as the Event Log takes it: UTF-16 (text that is not UTF-8 as Printable shows it),
// no longer than kInsertLimit.
qor::WideText Insert(const std::string& utf8) {
  std::optional<std::u32string> characters = DecodeUtf8(utf8);
  if (!characters) characters = DecodeUtf8(Printable(utf8));
  std::u16string text = EncodeUtf16(*characters);
  if (text.size() > kInsertLimit) {
    static const std::u16string kCut = u"\r\n(cut here: the Event Log takes 31839 characters)";
    std::size_t keep = kInsertLimit - kCut.size();
    std::size_t lineEnd = text.rfind(u'\n', keep);
    if (lineEnd != std::u16string::npos && lineEnd > 0) {
      keep = text[lineEnd - 1] == u'\r' ? lineEnd - 1 : lineEnd;
    } else if (IsLowSurrogate(text[keep])) {
      --keep;  // never half a character
    }
    text.resize(keep);
    text += kCut;
  }
  return qor::WideText(text.begin(), text.end());
}

}  // namespace

unsigned EventId(RunEvent event) { return KindOf(event).id; }

std::string WriteRunEvent(RunEvent event, const std::vector<std::string>& inserts) {
  std::vector<qor::WideText> texts;
  for (const std::string& insert : inserts) texts.push_back(Insert(insert));
  std::vector<LPCWSTR> pointers;
  for (const qor::WideText& text : texts) pointers.push_back(text.c_str());

  qor::ScopedEventSource source(RegisterEventSourceW(nullptr, QOR_W("dumpconfig")));
  if (!source.IsValid()) return Failed("RegisterEventSourceW");
  const Kind& kind = KindOf(event);
  if (!ReportEventW(source.Get(), kind.type, 0, kind.id, nullptr, static_cast<WORD>(pointers.size()), 0,
                    pointers.empty() ? nullptr : pointers.data(), nullptr))
    return Failed("ReportEventW");
  return {};
}

}  // namespace dumpconfig
