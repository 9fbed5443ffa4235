#pragma once
// Everything random in one include: the shared IRandom, its production and scripted forms, and the
// seeded generator with a fixed sequence.

#include "engine/random/EngineRandom.h"
#include "engine/random/IRandom.h"
#include "engine/random/ScriptedRandom.h"
#include "engine/random/SeededRandom.h"
#include "engine/random/EntropySeed.h"
