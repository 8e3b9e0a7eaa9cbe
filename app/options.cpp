// The option interpreter, as far as the run needs it: name tokens (input
// and output names, options files, words and prefix lists) and the lone
// '-'.  Options themselves are accepted and not interpreted yet.
#include <cstring>
#include <string>

#include "app/engine.h"

short CEngine::ParseOption(char* token) {
  if (token == nullptr) return 0;
  if (token[0] != '\0' && std::strchr(optionSigns, token[0]) != nullptr) {
    if (token[1] != '\0') return 0;
    if (token[0] == '/') return 2;
    // A lone '-': standard input, then standard output.
    if (inputFromFile == 0) {
      SetInputName("-");
      inputFromFile = 1;
    } else if (outputToFile == 0) {
      SetOutputName("-");
      outputToFile = 1;
    } else {
      return 2;
    }
    return 0;
  }

  // A name token: its words are names.
  CStrLex words(" \t");
  std::string word(std::strlen(token) + 1, '\0');
  if (words.First(token, word.data(), word.size()) == nullptr) return 0;
  if (inputFromFile == 0) {
    const char* w = word.c_str();
    if (w[0] == '@') {
      ReadOptionsFile(w + 1);
    } else if (w[0] == '#') {
      SetWordsListName(w + 1);
    } else if (w[0] == '+') {
      SetPrefixListName(w + 1);
    } else {
      SetInputName(w);
      inputFromFile = 1;
      commandLineError = LoadProject(w);
      if (commandLineError == 0) {
        userDicCount = 0;
        labelListCount = 0;
      }
    }
    if (words.Next(word.data(), word.size()) != nullptr) {
      SetOutputName(word.c_str());
      outputToFile = 1;
    }
  } else {
    SetOutputName(word.c_str());
    outputToFile = 1;
  }
  return 0;
}
