/* The floor's output: one JSON document on stdout, built as it is gathered, with the keys of
   dumpconfig --json. */
#pragma once

/* An object or array opens under a key, or with a null key at the top or inside an array. */
void JsonOpenObject(const char* key);
void JsonOpenArray(const char* key);
/* Closes the innermost object or array. */
void JsonClose(void);

/* 8-bit (Latin-1) text, written as UTF-8; the second form writes null for an empty text, which
   is how the report writes a fact it does not know. */
void JsonText(const char* key, const char* latin1);
void JsonTextOrNull(const char* key, const char* latin1);
void JsonBoolean(const char* key, int value);
/* Seconds since 1970 under the key and the same moment as ISO 8601 UTC text under key_iso; both
   null when the moment is not known. */
void JsonMoment(const char* key, int known, long long seconds);
void JsonInteger(const char* key, long long value);
void JsonUnsigned(const char* key, unsigned long long value);
/* A number already formatted as JSON allows, such as "%.3f" gives. */
void JsonNumber(const char* key, const char* formatted);
void JsonNull(const char* key);
