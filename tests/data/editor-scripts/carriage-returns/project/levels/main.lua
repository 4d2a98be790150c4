-- use local a
--uselocalb

code()
