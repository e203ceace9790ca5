#pragma once
// Painting the planner grid: a clinic day of 40 doctor columns and 600 blocks.
class QTextStream;

void runPlannerBench(QTextStream& out, int runs);
