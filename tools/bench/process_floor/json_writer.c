#include "json_writer.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

/* The document is kept until its top object closes and then written at once: character by
   character, stdio would write each to an unbuffered device on its own. */
static char g_text[1 << 17];
static size_t g_length = 0;

static void Put(const char* text, size_t length) {
  if (length > sizeof(g_text) - g_length) length = sizeof(g_text) - g_length;
  memcpy(g_text + g_length, text, length);
  g_length += length;
}

static void PutChar(char c) { Put(&c, 1); }
static void PutText(const char* text) { Put(text, strlen(text)); }

static void PutFormatted(const char* format, ...) {
  char text[64];
  va_list arguments;
  va_start(arguments, format);
  int length = vsnprintf(text, sizeof(text), format, arguments);
  va_end(arguments);
  if (length > 0) Put(text, (size_t)length < sizeof(text) ? (size_t)length : sizeof(text) - 1);
}

/* The open objects and arrays: the bracket that closes each, and whether it has a member yet. */
#define MAX_DEPTH 8
static int g_depth = 0;
static char g_closing[MAX_DEPTH];
static int g_hasMember[MAX_DEPTH];

static void Indent(void) {
  for (int level = 0; level < g_depth; ++level) PutText("  ");
}

static void WriteUtf8(const char* latin1) {
  PutChar('"');
  for (const unsigned char* byte = (const unsigned char*)latin1; *byte != 0; ++byte) {
    if (*byte == '"' || *byte == '\\') {
      PutChar('\\');
      PutChar(*byte);
    } else if (*byte < 0x20) {
      PutFormatted("\\u%04x", *byte);
    } else if (*byte < 0x80) {
      PutChar(*byte);
    } else {
      PutChar(0xC0 | (*byte >> 6));
      PutChar(0x80 | (*byte & 0x3F));
    }
  }
  PutChar('"');
}

/* The separator, the indentation and the key of the next member. */
static void Member(const char* key) {
  if (g_depth > 0) {
    if (g_hasMember[g_depth - 1]) PutChar(',');
    PutChar('\n');
    g_hasMember[g_depth - 1] = 1;
  }
  Indent();
  if (key != NULL) {
    WriteUtf8(key);
    PutText(": ");
  }
}

static void Open(const char* key, char opening, char closing) {
  Member(key);
  PutChar(opening);
  g_closing[g_depth] = closing;
  g_hasMember[g_depth++] = 0;
}

void JsonOpenObject(const char* key) { Open(key, '{', '}'); }
void JsonOpenArray(const char* key) { Open(key, '[', ']'); }

void JsonClose(void) {
  --g_depth;
  if (g_hasMember[g_depth]) {
    PutChar('\n');
    Indent();
  }
  PutChar(g_closing[g_depth]);
  if (g_depth == 0) {
    PutChar('\n');
    fwrite(g_text, 1, g_length, stdout);
    g_length = 0;
  }
}

void JsonText(const char* key, const char* latin1) {
  Member(key);
  WriteUtf8(latin1);
}

void JsonTextOrNull(const char* key, const char* latin1) {
  if (latin1[0] == 0)
    JsonNull(key);
  else
    JsonText(key, latin1);
}

void JsonBoolean(const char* key, int value) {
  Member(key);
  PutText(value ? "true" : "false");
}

void JsonMoment(const char* key, int known, long long seconds) {
  char isoKey[64];
  snprintf(isoKey, sizeof(isoKey), "%s_iso", key);
  if (!known) {
    JsonNull(key);
    JsonNull(isoKey);
    return;
  }
  JsonInteger(key, seconds);
  char text[32] = "";
  time_t moment = (time_t)seconds;
  const struct tm* utc = gmtime(&moment);
  if (utc != NULL) strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", utc);
  JsonTextOrNull(isoKey, text);
}

void JsonInteger(const char* key, long long value) {
  Member(key);
  PutFormatted("%lld", value);
}

void JsonUnsigned(const char* key, unsigned long long value) {
  Member(key);
  PutFormatted("%llu", value);
}

void JsonNumber(const char* key, const char* formatted) {
  Member(key);
  PutText(formatted);
}

void JsonNull(const char* key) {
  Member(key);
  PutText("null");
}
