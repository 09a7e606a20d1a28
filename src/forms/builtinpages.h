#pragma once
// Registers the pages that exist so far with the main window's page registry, and the hooks the
// whole program shares (the save of a chart's picture, the indicator recomputation, ...).
void registerBuiltInPages();
