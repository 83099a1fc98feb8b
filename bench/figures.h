// Each function measures one figure of docs/performance.md and prints a line about it.
#pragma once

#include <string>

namespace Bench {

void MeasureStart(const std::string& dataFolder);
void MeasureFrames(const std::string& dataFolder);
void MeasureDrawing(const std::string& dataFolder);
void MeasurePainting(const std::string& dataFolder);
void MeasureSave(const std::string& dataFolder);
void MeasureWindows(const std::string& dataFolder);
void MeasureMemory(const std::string& dataFolder);
void MeasureMinimised(const std::string& dataFolder);
void MeasureLeaderboard(const std::string& dataFolder);
void MeasureWindow(const std::string& dataFolder);

} // namespace Bench
