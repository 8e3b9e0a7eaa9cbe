#include "app/messages.h"

// Russian cells are code page 866, written as octal escapes.
const char* const MessageTable[kMessageCells] = {
    // 0-5: unused
    "", "", "", "", "", "",
    // 6-33: English
    "File %s already exist\nit will be rewritten (Y/N)",
    "Text seems to be not in German\nChange language (Y/N)?",
    "Text seems to be in German\nChange language (Y/N)?",
    "Translation to German",
    "Translation from German",
    "Text seems to be in ANSI Windows code\nChange input mode (Y/N)?",
    "Text seems to be in OEM DOS code\nChange input mode (Y/N)?",
    "ANSI WINDOWS",
    "OEM DOS",
    "Error %d opening file %s",
    "File %s not open",
    "Bad argument",
    "QUORVEL \n"
    " Palvero to a particular synonym, concept & theme of discourse.\n"
    " Version 1.0 for Linux\n",
    // 19: "Press any key..." in Russian
    "\215\240\246\254\250\342\245 \253\356\241\343\356 \252\253\240\242\250\350\343...",
    "Press any key...",
    "\n\nMULTIPLE MEANINGS:\n",
    "Dictionary %s Loaded",
    "Dictionary %s Not Loaded",
    "Lines: %-ld ",
    "Chars: %-ld ",
    "Words: %-ld ",
    "Found: %-ld ",
    "Time %d:%02d:%02d ",
    "\nWords per min: %-5d",
    "Charge per Word: %s Amount Payable: %-8.2f",
    "Error: Invalid hexadecimal digit %c.",
    "Error: Invalid decimal digit %c.",
    " Tovin Dic. ",
    // 34-58: Russian counterparts of cells 6-30
    // File %s already exists, it will be rewritten (Y/N)
    "\224\240\251\253 %s \343\246\245 \341\343\351\245\341\342\242\343\245\342\n\256\255 \241\343\244\245\342 "
    "\257\245\340\245\247\240\257\250\341\240\255 (Y/N)",
    // Text seems to be not in German / Change language
    "\222\245\252\341\342, \252\240\246\245\342\341\357, \255\245 \255\240 \255\245\254\245\346\252\256\254 "
    "\357\247\353\252\245\n\221\254\245\255\250\342\354 \357\247\353\252 (Y/N)?",
    // Text seems to be in German / Change language
    "\222\245\252\341\342, \252\240\246\245\342\341\357, \255\240 \255\245\254\245\346\252\256\254 "
    "\357\247\353\252\245\n\221\254\245\255\250\342\354 \357\247\353\252 (Y/N)?",
    // Translation to German
    "\217\245\340\245\242\256\244 \255\240 \255\245\254\245\346\252\250\251",
    // Translation from German
    "\217\245\340\245\242\256\244 \341 \255\245\254\245\346\252\256\243\256",
    // Text seems to be in ANSI Windows code / Change input mode
    "\222\245\252\341\342, \252\240\246\245\342\341\357, \242 \252\256\244\245 ANSI Windows\n"
    "\221\254\245\255\250\342\354 \340\245\246\250\254 \242\242\256\244\240 (Y/N)?",
    // Text seems to be in OEM DOS code / Change input mode
    "\222\245\252\341\342, \252\240\246\245\342\341\357, \242 \252\256\244\245 OEM DOS\n"
    "\221\254\245\255\250\342\354 \340\245\246\250\254 \242\242\256\244\240 (Y/N)?",
    "ANSI WINDOWS",
    "OEM DOS",
    // Error %d opening file %s
    "\216\350\250\241\252\240 %d \257\340\250 \256\342\252\340\353\342\250\250 \344\240\251\253\240 %s",
    // File %s not open
    "\224\240\251\253 %s \255\245 \256\342\252\340\353\342",
    // Bad argument
    "\215\245\242\245\340\255\353\251 \240\340\243\343\254\245\255\342",
    // the title exists in English only
    "",
    // Press any key...
    "\215\240\246\254\250\342\245 \253\356\241\343\356 \252\253\240\242\250\350\343...",
    "\215\240\246\254\250\342\245 \253\356\241\343\356 \252\253\240\242\250\350\343...",
    // MULTIPLE MEANINGS
    "\n\n\215\205\221\212\216\213\234\212\216 \207\215\200\227\205\215\210\211:\n",
    // Dictionary %s Loaded
    "\221\253\256\242\240\340\354 %s \247\240\243\340\343\246\245\255",
    // Dictionary %s Not Loaded
    "\221\253\256\242\240\340\354 %s \255\245 \247\240\243\340\343\246\245\255",
    // Lines, Chars, Words, Found, Time
    "\221\342\340\256\252: %-ld ",
    "\221\250\254\242\256\253\256\242: %-ld ",
    "\221\253\256\242: %-ld ",
    "\215\240\251\244\245\255\256: %-ld ",
    "\202\340\245\254\357 %d:%02d:%02d ",
    // Words per minute
    "\n\221\253\256\242 \242 \254\250\255\343\342\343: %-5d",
    // Charge per word, amount payable
    "\226\245\255\240 \341\253\256\242\240: %s \221\343\254\254\240 \252 \256\257\253\240\342\245: %-8.2f",
};

const char* MessageText(short cell, short language) {
  if (cell < 0 || cell >= kMessageCells) return "";
  if (language == 1 && cell >= 6 && cell <= 30) return MessageTable[cell + kRussianOffset];
  return MessageTable[cell];
}

char BannerText[kBannerTextSize] = "        MEROVANE - New approach \nType/paste one sentence and press Enter";
