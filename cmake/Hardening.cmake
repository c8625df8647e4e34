# A release build of the program is hardened: position-independent, with stack
# protection, checked libc calls, read-only relocations and immediate binding.
# Sanitizer and fuzzing builds bring their own instrumentation and leave it out.
option(NITEIRU_HARDENING "Build hardened (PIE, stack protector, fortify, full RELRO)" ON)

if(NITEIRU_HARDENING)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -fstack-clash-protection)
    # Fortification needs the optimiser; a Debug build would only warn about it.
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
