// The observer of the rules that fire: none unless a developer's tool sets one.
#include "parser/ruletrace.h"

RuleObserver* g_ruleObserver = nullptr;
