#pragma once
// Start-up: runs once per launch, in a fixed order, and hands over to the first scene.
void zorbicStartup();
