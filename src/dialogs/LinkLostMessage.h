#pragma once
// What every conversation with the instrument tells the operator when the line went down during its
// wait: the link is gone, what it kept of its work, and where the port is chosen again.

#include <string>

// Kept: one sentence on what stayed as it was or was received ("已收到的数据已保留。").
void ShowLinkLost(const std::string& kept);
