#pragma once

// Registers every component type of the game under the name designer data uses.
void RegisterGameComponents();
