#pragma once

#include <memory>

#include "platform/framework/front_end.h"
#include "platform/framework/settings.h"

// The desktop front end when the program was built with it, a display is present and the toolkit
// starts (or the setting asks for it); the console front end otherwise.
std::unique_ptr<FrontEnd> ChooseFrontEnd(FrontEndChoice choice);
