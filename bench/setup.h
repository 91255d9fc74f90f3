#pragma once

// Setting up a run: the ball's diameter on the scroll bar and the liquid's temperature, whose
// click places mark 2 and locks the choice by hiding the other temperatures.

namespace bench {

class Labor10;

void diameterChange(Labor10& form);
void option1Click(Labor10& form);
void option2Click(Labor10& form);
void option3Click(Labor10& form);
void option4Click(Labor10& form);

} // namespace bench
