// Small helpers shared by the whole program: letter sets for the morphology,
// ending and prefix operations on words, the header line of the banner,
// console prompts, number conversion for option values, path helpers, thin
// wrappers of file and memory functions, a file copy and a line-end
// converting append.  None of them keeps state.
//
// Functions that write into a caller's buffer whose output can grow take the
// buffer's capacity in bytes (NUL included) right after the buffer pointer;
// an output that does not fit is cut and stays NUL-terminated.
#ifndef CONCEPT_FOUNDATION_UTIL_H_
#define CONCEPT_FOUNDATION_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Letter sets -----------------------------------------------------------
// German vowels (with the code page 850 umlauts), English vowels, the common
// German and English consonants, Russian vowels and consonants (code page 866).
const char* GetDeVowel();
const char* GetDeConsonant();
const char* GetEnVowel();
const char* GetEnConsonant();
const char* GetRuVowel();
const char* GetRuConsonant();

// The character itself (the value passed) when it is in the set, else 0;
// NUL gives 0.  Only the low byte of c is looked at.
int IsDeVowel(int c);
int IsDeConsonant(int c);
int IsEnVowel(int c);
int IsEnConsonant(int c);
int IsRuVowel(int c);
int IsRuConsonant(int c);
int IsRuVoicedConsonant(int c);
int IsRuVoiceLessConsonant(int c);
// Voiced to voiceless consonant and back (paired by position: з-с, б-п, д-т,
// г-к, в-ф, щ-ш); the result is the byte value (0-255) of the partner, any
// other character comes back unchanged.
int ToRuVoiceLessConsonant(int c);
int ToRuVoicedConsonant(int c);

// ---- Word operations -------------------------------------------------------
// The ending's length when the first `length` characters of word end with it,
// else 0.  isflex compares exactly, isiflex ignores case (code page 850).
short isflex(const char* word, short length, const char* ending);
short isiflex(const char* word, short length, const char* ending);

// Puts prefix in front of text, in place; the joined text keeps at most 255
// characters (and what cap allows).  Returns text.
char* insfst(char* text, std::size_t cap, const char* prefix);

// Appends src to dest writing DOS line ends: a bare LF becomes CR LF, a CR LF
// pair stays, a CR that no LF follows is dropped.  Returns the new end (the
// NUL).  A CR LF pair that would not fit is not begun.
char* strcatrn(char* dest, std::size_t cap, const char* src);

// ---- Banner header line ----------------------------------------------------
// Fills line with 72 blanks, writes the name and extension of first (and of
// second, when given) in capitals from column 0, and the local date and time
// ("Dec 14 05:11:58 2026\n") so that it ends at column 71.  Returns line.
char* init_header(char* line, std::size_t cap, const char* first, const char* second);

// ---- Paths -----------------------------------------------------------------
// Splits path at its last '\\', '/' or ':'.  dir: the text before it (empty
// when the separator is at position 0 or missing); the rest starts at the
// separator; ext: the text after the last '.' of the rest that is not its
// first character; name: the rest up to that dot, cut to 8 characters (the
// separator counts), or the whole rest when there is no such dot (ext then
// empty).  Any output may be null.
void SplitPath(const char* path, char* dir, std::size_t dircap, char* name, std::size_t namecap,
               char* ext, std::size_t extcap);

// Appends '/' unless path is empty or already ends in '/' or '\\' (and when
// it fits).  Returns path.
char* set_pathsep(char* path, std::size_t cap);

// Copies path into dest and replaces everything from the last '.' of its file
// name with ext (given with its dot), or appends ext when the name has no '.'.
// Returns dest.
char* SetExt(char* dest, std::size_t cap, const char* path, const char* ext);

// The file name part: after the last '\\' or '/', else after the last ':',
// else the whole path; null for null.
const char* GetFileName(const char* path);
// The last '.' of the file name part, or null.
const char* GetExt(const char* path);

// 1 when text holds '*' or '?', else 0 (also for null).
short HasWildCards(const char* text);

void beep();  // does nothing

// ---- Console prompts (standard error; answers read from standard input) ----
void msg_box(const char* text);                         // "\n%s\n"
short MsgBox(const char* text);                         // "\n%s >"; Y/y 6, C/c 2, else 7
short Message_Box(const char* text, const char* caption);  // "\n%s - %s >", caption first

// ---- Numbers ---------------------------------------------------------------
// The byte value of the first two characters when both are hexadecimal
// digits, else 0.
unsigned char hex_to_byte(const char* text);
// The value of at most the first 12 characters: hexadecimal after a leading
// '$', else decimal.  Every character before the first blank that is not a
// digit of the base is reported on the console; the conversion itself stops
// at the first invalid character.  convert_lnumber yields a 32-bit value.
short convert_number(const char* text);
long convert_lnumber(const char* text);
// A decimal number as the standard conversion (atoi) reads it: white
// space, a sign, digits up to the first other character; held to the 32-bit
// range instead of overflowing.  Nothing is reported.
std::int32_t ParseDecimal(const char* text);

// ---- Files (descriptors and streams of the platform layer) ----------------
int zr_misc_file_open(const char* name, int flags);  // plat::Open flags; 0 = read-only
int zr_misc_file_create(const char* name);           // create or truncate, read and write
long zr_misc_file_read(int fd, void* buf, unsigned long n);
long zr_misc_file_write(int fd, const void* buf, unsigned long n);
int zr_misc_file_close(int fd);
long zr_misc_file_lseek(int fd, long offset, int whence);
long zr_misc_file_tell(int fd);
std::FILE* zr_misc_file_fopen(const char* name, const char* mode);
int zr_misc_file_fclose(std::FILE* f);
int zr_misc_file_fseek(std::FILE* f, long offset, int whence);
long zr_misc_file_ftell(std::FILE* f);
int zr_misc_file_unlink(const char* name);
int zr_misc_file_rename(const char* from, const char* to);
// Flushes the stream and commits it to disk; 0, or -1 when that failed.
int zr_misc_flflush(std::FILE* f);
// 1 when the file exists and is not empty, 0 when it is empty, -1 when it
// cannot be examined.
short zr_misc_not_empty_file(const char* name);
// Copies source to destination; 0 or an errno value (ENOMEM when no buffer
// can be had, EINVAL when both name the same file).  A failed copy removes
// the destination.
int zr_misc_file_copy(const char* source, const char* destination);

// ---- Memory (the C allocator; release with zr_misc_free or free) ----------
void* zr_misc_malloc(std::size_t size);
void* zr_misc_calloc(std::size_t count, std::size_t size);
void* zr_misc_realloc(void* p, std::size_t size);
void zr_misc_free(void* p);
char* zr_misc_strdup(const char* s);

#endif  // CONCEPT_FOUNDATION_UTIL_H_
