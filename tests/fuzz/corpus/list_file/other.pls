[playlist]
File2=two.mp3
Title2=Two
File1=http://radio.example/one
NumberOfEntries=2
Version=2
