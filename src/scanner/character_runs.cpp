#include "scanner/character_runs.h"
