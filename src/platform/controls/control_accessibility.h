#pragma once

namespace niteiru {

// Makes the forms and the controls visible to assistive technology as the
// desktop's own would be: a form as a frame named by its title, a list with
// its rows as items, an edit with its up-down as one spin button. Called once,
// by the application object.
void installControlAccessibility();

} // namespace niteiru
