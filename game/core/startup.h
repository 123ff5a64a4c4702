#pragma once
// Start-up: runs once per launch, in a fixed order, and hands over to the first scene.
void zorbicStartup();
// Step 1 of start-up alone: the screen metrics into WIDTH, HEIGHT and the visible edges.
void readScreenMetrics();
