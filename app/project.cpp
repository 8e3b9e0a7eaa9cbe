// Project files are not read yet: a name loads nothing.
#include "app/engine.h"

short CEngine::LoadProject(const char*) { return 0; }
