#pragma once

namespace Ui {
class Form1;
}

namespace niteiru {

// The layout's texts are Japanese in every language. For a user whose
// language the program's texts are not Japanese, gives each of them a tool
// tip and a description for assistive technology that say what it means in
// the user's language; for a Japanese user it adds nothing.
void explainLayoutTexts(Ui::Form1& layout);

} // namespace niteiru
