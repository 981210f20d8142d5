/* Prints each word of standard input (one a line) hyphenated by libhyphen with the given patterns:
   the word with "-" at every break hnj_hyphen_hyphenate3 gives with the patterns' own
   LEFTHYPHENMIN and RIGHTHYPHENMIN. */
#include <hyphen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv) {
  HyphenDict* dict = hnj_hyphen_load(argv[1]);
  if (!dict) return 1;
  char word[256];
  while (fgets(word, sizeof word, stdin)) {
    size_t n = strcspn(word, "\r\n");
    word[n] = 0;
    if (n == 0) continue;
    char hyphens[300];
    char** rep = NULL; int* pos = NULL; int* cut = NULL;
    hnj_hyphen_hyphenate3(dict, word, (int)n, hyphens, NULL, &rep, &pos, &cut, 0, 0, 0, 0);
    for (size_t i = 0; i < n; ++i) {
      putchar(word[i]);
      if ((hyphens[i] & 1) && i + 1 < n) putchar('-');
    }
    putchar('\n');
  }
  hnj_hyphen_free(dict);
  return 0;
}
