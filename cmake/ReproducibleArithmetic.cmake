# The verifiers' scores must be the same bits on every build and machine: no fused
# multiply-add (it rounds once where the source rounds twice, which can flip a rounded
# feature), no fast-math reassociation. Host-specific instruction sets (-march=native) are
# never set anywhere in the tree.
function(scriv_reproducible_arithmetic target)
    target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()
