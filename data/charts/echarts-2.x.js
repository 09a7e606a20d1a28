// The chart pages all use the chart library in echarts.min.js (4.x), which reads the option
// keys of the older generation as well. This file stays part of the chart set that the login
// copies into the data folder; it defines nothing.
