[playlist]
File1=http://radio.example/one
Title1=One
File3=mms://r.example/3
NumberOfEntries=2
