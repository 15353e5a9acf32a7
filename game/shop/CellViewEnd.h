#pragma once
#include "game/ui/CellView.h"

// The closing row of a bag section.
class CellViewEnd : public Engine::Cloneable<CellViewEnd, Vantor::UI::CellView> {};
