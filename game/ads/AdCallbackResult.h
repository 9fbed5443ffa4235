#pragma once
// The game reads ad outcomes in the ads library's own values.

#include "ads/AdResults.h"
