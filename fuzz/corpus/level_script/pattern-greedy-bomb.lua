string.find(string.rep('a', 24), string.rep('a*', 12) .. 'b')
