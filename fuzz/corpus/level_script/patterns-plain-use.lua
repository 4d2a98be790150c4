print(string.find('key = value', '(%w+)%s*=%s*(%w+)'), string.match('2024-01-31', '(%d+)-(%d+)'), string.gsub('hello world', '%w+', '<%0>'))
for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do print(k, v) end
